# Removes the glyph-sheet caches (fonts/*.dds) from a game folder: cmake -DFOLDER=<game>/fonts -P.
# The build runs it when the faces or the code that paints the sheets change, so a game folder
# never keeps sheets painted by an older build (the game prefers a cache once it is there).
file(GLOB caches "${FOLDER}/*.dds")
if(caches)
  file(REMOVE ${caches})
endif()
