# Options read by cpack itself, after the configuration of the build.
if(DEFINED ENV{MIREWICK_DEB_COMPRESSION})
  set(CPACK_DEBIAN_COMPRESSION_TYPE $ENV{MIREWICK_DEB_COMPRESSION})
endif()
