# Writes the service worker of the site: its cache named after a digest of the site's files, so
# each build that changes any of them has a cache of its own.
# cmake -DSITE=... -DTEMPLATE=... -DFILES=a;b;c -P service_worker.cmake
set(digests "")
set(quoted "'./'")
foreach(file ${FILES})
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${digest}")
  string(APPEND quoted ", '${file}'")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 ZENTRIX_SITE_VERSION)
set(ZENTRIX_SITE_FILES "${quoted}")
configure_file(${TEMPLATE} ${SITE}/service-worker.js @ONLY)
