# Builds the layer probes of tests/layers as front-end and engine sources
# are built, and fails unless only the platform record is within reach:
#   cmake -DBUILD=DIR -DSOURCE=DIR -P probe.cmake
# A front-end include by path from src/ compiles; scripts/check-layers must
# refuse it, and every other probe that must not build.
set(failures "")

function(build target expect)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target ${target}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expect STREQUAL "builds" AND NOT status EQUAL 0)
    set(failures "${failures}${target} does not build:\n${out}\n" PARENT_SCOPE)
  elseif(expect STREQUAL "fails" AND status EQUAL 0)
    set(failures "${failures}${target} builds, but must not\n" PARENT_SCOPE)
  elseif(expect STREQUAL "fails" AND NOT out MATCHES "${ARGV2}")
    set(failures "${failures}${target} fails, but not for its include:\n${out}\n" PARENT_SCOPE)
  endif()
endfunction()

function(checklayers file expect)
  execute_process(COMMAND ${SOURCE}/scripts/check-layers ${SOURCE}/tests/layers/${file}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expect STREQUAL "passes" AND NOT status EQUAL 0)
    set(failures "${failures}check-layers refuses ${file}:\n${out}\n" PARENT_SCOPE)
  elseif(expect STREQUAL "refuses" AND status EQUAL 0)
    set(failures "${failures}check-layers lets ${file} pass\n" PARENT_SCOPE)
  endif()
endfunction()

foreach(layer front engine)
  build(probe-${layer}-platform_record builds)
  build(probe-${layer}-sdl_header fails "SDL\\.h")
  build(probe-${layer}-oshw_header fails "sdlout\\.h")
endforeach()
build(probe-front-oshw_by_path builds)
build(probe-engine-oshw_by_path fails "sdlout\\.h")
checklayers(platform_record.cpp passes)
checklayers(sdl_header.cpp refuses)
checklayers(oshw_header.cpp refuses)
checklayers(oshw_by_path.cpp refuses)

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
