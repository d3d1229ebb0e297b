# Run after the page's program is linked (cmake -DSITE=… -DSOURCE=… -P WebSite.cmake): names the
# build by the hash of the files the page loads, and writes the page, its service worker and its
# manifest with that name in them, so that a new build is a new set of addresses and a new offline
# cache, and an old one is never mixed with it.
set(files chainfall.js chainfall.wasm chainfall.data icon-192.png icon-512.png)
set(hashes "")
foreach(file ${files})
  if(NOT EXISTS "${SITE}/${file}")
    message(FATAL_ERROR "web site: ${SITE}/${file} is missing")
  endif()
  file(SHA256 "${SITE}/${file}" hash)
  string(APPEND hashes "${file} ${hash}\n")
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING "${build}" 0 16 CHAINFALL_BUILD)
configure_file("${SOURCE}/app/web/index.html" "${SITE}/index.html" @ONLY)
configure_file("${SOURCE}/app/web/service-worker.js" "${SITE}/service-worker.js" @ONLY)
configure_file("${SOURCE}/app/web/manifest.webmanifest" "${SITE}/manifest.webmanifest" @ONLY)
file(WRITE "${SITE}/build.txt" "${CHAINFALL_BUILD}\n")
