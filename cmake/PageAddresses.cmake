# Page addresses the game opens through the host. Studios set their own at
# configure time, e.g. -DQUENNA_PRIVACY_PAGE_1=https://example.org/privacy
set(QUENNA_PRIVACY_PAGE_1 "https://example.com/quenna/privacy-1" CACHE STRING "Privacy policy page, account tag 1")
set(QUENNA_PRIVACY_PAGE_2 "https://example.com/quenna/privacy-2" CACHE STRING "Privacy policy page, account tag 2")
set(QUENNA_PRIVACY_PAGE_3 "https://example.com/quenna/privacy-3" CACHE STRING "Privacy policy page, account tag 3")
set(QUENNA_PRIVACY_PAGE_4 "https://example.com/quenna/privacy-4" CACHE STRING "Privacy policy page, account tag 4")
set(QUENNA_PRIVACY_PAGE_5 "https://example.com/quenna/privacy-5" CACHE STRING "Privacy policy page, account tag 5")
set(QUENNA_DEVELOPER_PAGE "https://play.google.com/store/apps/developer?id=Example+Studio" CACHE STRING "The maker's developer page on the app store")
set(QUENNA_STORE_PAGE "https://play.google.com/store/apps/details?id=com.tarvik.quenna.grow" CACHE STRING "The game's own page on the app store")

include(${CMAKE_CURRENT_LIST_DIR}/PageAddressChecks.cmake)
quenna_check_page_addresses(QUENNA_PRIVACY_PAGE_1 QUENNA_PRIVACY_PAGE_2 QUENNA_PRIVACY_PAGE_3
  QUENNA_PRIVACY_PAGE_4 QUENNA_PRIVACY_PAGE_5 QUENNA_DEVELOPER_PAGE QUENNA_STORE_PAGE)
