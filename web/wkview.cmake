# wkview's page, included by wirekit_web_program: the sample files of data/ built into the
# program's file system under /data, and a choice of file above the screen that lists them.
# The samples are preloaded: fetched as wkview.data beside the .wasm, which stays the size of
# the other programs' and is not rebuilt when a sample changes.
set(samples_dir ${CMAKE_SOURCE_DIR}/data)
set(default_sample house.scene)
file(GLOB scenes RELATIVE ${samples_dir} CONFIGURE_DEPENDS ${samples_dir}/*.scene)
list(SORT scenes)
file(STRINGS ${samples_dir}/vertices.txt graph_lines REGEX "^[^#]")
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${samples_dir}/vertices.txt)

set(sample_files ${scenes})
set(scene_options "")
foreach(scene IN LISTS scenes)
  string(APPEND scene_options "            <option value=\"${scene}\">${scene}</option>\n")
endforeach()
# A graph file does not hold its vertex count: the list gives it, and the page passes it on.
set(graph_options "")
foreach(line IN LISTS graph_lines)
  if(NOT line MATCHES "^([A-Za-z0-9_.-]+\\.graph)[ \t]+([1-9][0-9]*)[ \t]*$")
    message(FATAL_ERROR "data/vertices.txt: '${line}' is not a graph file and its vertex count")
  endif()
  list(APPEND sample_files ${CMAKE_MATCH_1})
  string(APPEND graph_options "            <option value=\"${CMAKE_MATCH_1}\" "
         "data-vertices=\"${CMAKE_MATCH_2}\">${CMAKE_MATCH_1}, ${CMAKE_MATCH_2} vertices</option>\n")
endforeach()
if(NOT default_sample IN_LIST sample_files)
  message(FATAL_ERROR "wkview's page opens data/${default_sample}, which is not there")
endif()

foreach(sample IN LISTS sample_files)
  target_link_options(${PROGRAM} PRIVATE
    "SHELL:--preload-file \"${samples_dir}/${sample}@/data/${sample}\"")
  set_property(TARGET ${PROGRAM} APPEND PROPERTY LINK_DEPENDS ${samples_dir}/${sample})
endforeach()
# The page writes a file of the user's own into the file system before main runs.
list(APPEND runtime_methods FS)

file(READ ${wirekit_web_source}/wkview.part.html.in part)
string(CONFIGURE "${part}" PAGE_PART @ONLY)
set(PAGE_START "<script src=\"wkview-page.js\"></script>")
configure_file(${wirekit_web_source}/wkview-page.js ${wirekit_web_site}/wkview-page.js COPYONLY)
set(page_files ${wirekit_web_site}/wkview.data ${wirekit_web_site}/wkview-page.js)
