# Lays out the site beside the built game (cmake -P): the page's files copied, the loader told the version and the
# game files' sizes and digests (it runs only its own build's game), and the service worker given its files' digests
# and a cache name made of the version and a digest of every file it caches, so each build replaces the last one whole.
#   -DSOURCE=app/web/page -DSITE=build/web/site -DVERSION=x.y.z
cmake_minimum_required(VERSION 3.25)  # today's rules in script mode too: "@VERSION@" is plain text to replace
file(GLOB page_files RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(name IN LISTS page_files)
  configure_file(${SOURCE}/${name} ${SITE}/${name} COPYONLY)
endforeach()
file(READ ${SITE}/manifest.webmanifest manifest)
string(REPLACE "@VERSION@" "${VERSION}" manifest "${manifest}")
file(WRITE ${SITE}/manifest.webmanifest "${manifest}")

set(game beamstrike.js beamstrike.wasm beamstrike.data)
set(sizes "")
set(sums "")
foreach(name IN LISTS game)
  file(SIZE ${SITE}/${name} size)
  file(SHA256 ${SITE}/${name} sum)
  string(APPEND sizes "\"${name}\": ${size}, ")
  string(APPEND sums "\"${name}\": \"${sum}\", ")
endforeach()
string(REGEX REPLACE ", $" "" sizes "${sizes}")
string(REGEX REPLACE ", $" "" sums "${sums}")
file(READ ${SITE}/loader.js loader)
string(REPLACE "/*BUILD*/{}" "{\"version\": \"${VERSION}\", \"sizes\": {${sizes}}, \"sums\": {${sums}}}" loader "${loader}")
file(WRITE ${SITE}/loader.js "${loader}")

# Everything but the service worker itself, which the browser checks for updates on its own, each with its SHA-256:
# the worker checks every file it caches against it. The cache's name is the version and a digest of all of them
# and of the worker's own code, so any change to the site, the worker included, is a new cache.
file(GLOB_RECURSE cached RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM cached sw.js)
list(SORT cached)
file(SHA256 ${SOURCE}/sw.js digest_input)
string(APPEND digest_input "\n")
set(files "")
foreach(name IN LISTS cached)
  file(SHA256 ${SITE}/${name} sum)
  string(APPEND digest_input "${name} ${sum}\n")
  string(APPEND files "\"${name}\": \"${sum}\", ")
endforeach()
string(REGEX REPLACE ", $" "" files "${files}")
string(SHA256 digest "${digest_input}")
string(SUBSTRING ${digest} 0 12 digest)
file(READ ${SITE}/sw.js worker)
string(REPLACE "/*CACHE*/'beamstrike'" "'beamstrike-${VERSION}-${digest}'" worker "${worker}")
string(REPLACE "/*FILES*/{}" "{${files}}" worker "${worker}")
file(WRITE ${SITE}/sw.js "${worker}")
