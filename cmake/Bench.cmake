# Google Benchmark programs of the hot paths: cmake -DQW_BENCH=ON, then run build/<dir>/bench_*.

# qw_add_bench(NAME SOURCES ...)
function(qw_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE qwcore ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
