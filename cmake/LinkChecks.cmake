# Link checks: each layer library linked whole (every object, used or not) with only what it links
# itself, the layers below it. A unit that calls into a later layer (a data file using a media header,
# an SDL call outside qw_sdl) leaves an undefined symbol and the build fails here.
if(QW_TESTS AND NOT QW_FUZZ)
  foreach(layer IN ITEMS qw_platform qw_sdl qw_headless qw_backend qw_data qw_media qw_world qw_scenes)
    add_executable(link_check_${layer} ${PROJECT_SOURCE_DIR}/tests/support/LinkCheckMain.cpp)
    target_link_libraries(link_check_${layer} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
  endforeach()
endif()
