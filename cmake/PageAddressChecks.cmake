# Checks for the page-address settings. A page address is pasted into C++
# source, so it must be a plain web address: http or https, a host, then only
# the characters an address may hold (no quotes, backslashes, spaces or
# control characters, no bytes outside ASCII).

# quenna_page_address_problem(VALUE OUT): sets OUT to what is wrong with
# VALUE as a page address, or to "" when it is a good one.
function(quenna_page_address_problem value out)
  set(problem "")
  set(address_characters "[]A-Za-z0-9._~:/?#[@!$&()*+,;=%-]")
  if(NOT value MATCHES "^https?://")
    set(problem "it must start with http:// or https://")
  elseif(NOT value MATCHES "^https?://[A-Za-z0-9]")
    set(problem "it must name a host after the scheme")
  elseif(NOT value MATCHES "^https?://${address_characters}+$")
    set(problem "it must hold no quotes, backslashes, spaces, control characters or non-ASCII bytes (percent-encode them)")
  endif()
  set(${out} "${problem}" PARENT_SCOPE)
endfunction()

# quenna_cxx_string_literal(VALUE OUT): sets OUT to VALUE as an escaped C++
# string literal, quotes included.
function(quenna_cxx_string_literal value out)
  string(REPLACE "\\" "\\\\" escaped "${value}")
  string(REPLACE "\"" "\\\"" escaped "${escaped}")
  set(${out} "\"${escaped}\"" PARENT_SCOPE)
endfunction()

# quenna_check_page_addresses(NAME...): stops the configure at the first
# setting that is not a good page address, naming it; otherwise sets
# NAME_LITERAL for each, for the generated headers.
function(quenna_check_page_addresses)
  foreach(name IN LISTS ARGN)
    quenna_page_address_problem("${${name}}" problem)
    if(problem)
      message(FATAL_ERROR "${name} is not a usable page address: ${problem}. It is: ${${name}}")
    endif()
    quenna_cxx_string_literal("${${name}}" literal)
    set(${name}_LITERAL "${literal}" PARENT_SCOPE)
  endforeach()
endfunction()
