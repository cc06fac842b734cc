# Writes the service worker from its template: the cache is named after the version and
# a digest of every file it keeps, so that publishing any change makes a new worker.
#   cmake -DSITE=dir -DFILES=a,b,c -DVERSION=x.y.z -DTEMPLATE=in -DOUTPUT=out -P this
string(REPLACE "," ";" files "${FILES}")
list(SORT files)
set(digests "")
set(quoted "'./'")
foreach(file IN LISTS files)
  file(SHA256 "${SITE}/${file}" digest)
  string(APPEND digests "${file} ${digest}\n")
  string(APPEND quoted ", './${file}'")
endforeach()
string(SHA256 site_digest "${digests}")
string(SUBSTRING "${site_digest}" 0 12 site_digest)
set(OPALWING_CACHE_NAME "opalwing-${VERSION}-${site_digest}")
set(OPALWING_CACHED_FILES "${quoted}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
