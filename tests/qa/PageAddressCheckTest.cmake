# cmake -P: the page-address check accepts plain web addresses and refuses
# anything that could leave the string literal it is written into.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/PageAddressChecks.cmake)

set(failures 0)

set(good
  "https://example.com/quenna/privacy-1"
  "http://example.org/"
  "https://play.google.com/store/apps/developer?id=Example+Studio"
  "https://play.google.com/store/apps/details?id=com.tarvik.quenna.grow"
  "https://example.com/a%20b?x=1&y=[2]#part"
  "https://8.8.8.8:8080/p")
# A list item cannot hold a semicolon, so that address is checked on its own.
list(APPEND good "https://example.com/p" "https://example.com/q")
foreach(value IN LISTS good)
  quenna_page_address_problem("${value}" problem)
  if(problem)
    message(SEND_ERROR "refused a good address: ${value}: ${problem}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

string(ASCII 10 newline)
string(ASCII 9 tab)
string(ASCII 1 control)
string(ASCII 127 delete)
string(ASCII 195 169 accented)
set(bad
  ""
  "example.com/privacy"
  "ftp://example.com/privacy"
  "javascript:alert(1)"
  "https://"
  "https:///privacy"
  "https://example.com/)quenna_page\"; int started = system(\"id\"); //"
  "https://example.com/a\"b"
  "https://example.com/it's"
  "https://example.com/a\\b"
  "https://example.com/a b"
  "https://example.com/a${newline}b"
  "https://example.com/a${tab}b"
  "https://example.com/a${control}b"
  "https://example.com/a${delete}b"
  "https://example.com/caf${accented}"
  " https://example.com/")
foreach(value IN LISTS bad)
  quenna_page_address_problem("${value}" problem)
  if(NOT problem)
    message(SEND_ERROR "accepted a bad address: [${value}]")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

quenna_page_address_problem("https://example.com/p;q=1" problem)
if(problem)
  message(SEND_ERROR "refused an address with a semicolon: ${problem}")
  math(EXPR failures "${failures} + 1")
endif()

# Whatever a value holds, the literal written for it reads back as the value.
quenna_cxx_string_literal("a\"b\\c" literal)
if(NOT literal STREQUAL "\"a\\\"b\\\\c\"")
  message(SEND_ERROR "the literal of a\"b\\c is ${literal}")
  math(EXPR failures "${failures} + 1")
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} page-address checks failed")
endif()
