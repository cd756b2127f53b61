if(RB_SANITIZE)
  set(RB_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
      -fno-omit-frame-pointer)
  add_compile_options(${RB_SANITIZER_FLAGS} -O1 -g)
  add_link_options(-fsanitize=address,undefined)
endif()
