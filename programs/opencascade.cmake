# The IGES exchange: "igesout" turns a drawing file written for the export into IGES, "igesin" an
# IGES file into a drawing file, both with OpenCASCADE's data exchange. Only these two libraries
# see its headers.
# The fuzz build includes this file as well, for the IGES reader.
set(tolvix_programs ${CMAKE_CURRENT_LIST_DIR})
# Its own CMake package drags in every OpenCASCADE module and their build-time packages: the
# libraries are linked by name.
find_path(OpenCASCADE_INCLUDE_DIR IGESControl_Writer.hxx PATH_SUFFIXES opencascade REQUIRED)
set(tolvix_occt_iges)
foreach(library TKIGES TKXSBase TKTopAlgo TKGeomAlgo TKBRep TKGeomBase TKG3d TKG2d TKMath TKernel)
  find_library(OpenCASCADE_${library} ${library} REQUIRED)
  list(APPEND tolvix_occt_iges ${OpenCASCADE_${library}})
endforeach()

# A converter NAME: the library LIBRARY of its SOURCE, which alone sees OpenCASCADE, on the
# library BASE, and the program of NAME/NAME.cpp beside tolvix.
function(tolvix_add_iges_converter name library source base)
  add_library(${library} STATIC ${tolvix_programs}/${name}/${source})
  target_link_libraries(${library} PUBLIC ${base} PRIVATE ${tolvix_occt_iges})
  target_include_directories(${library} PUBLIC ${tolvix_programs}/${name} PRIVATE ${tolvix_programs})
  target_include_directories(${library} SYSTEM PRIVATE ${OpenCASCADE_INCLUDE_DIR})
  add_executable(${name} ${tolvix_programs}/${name}/${name}.cpp)
  target_link_libraries(${name} PRIVATE ${library})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
endfunction()

