# Exploit mitigations for the Windows executables. binutils already marks PE images for ASLR,
# high-entropy ASLR and DEP, but older or differently configured linkers do not; say it outright.
add_compile_options(-fstack-protector-strong)
add_link_options(
  -fstack-protector-strong
  # libssp is linked statically with the rest (-static); the exe needs no libssp-0.dll.
  -Wl,--dynamicbase
  -Wl,--high-entropy-va
  -Wl,--nxcompat
)
