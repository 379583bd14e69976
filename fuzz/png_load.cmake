# The PNG decoder behind bitmaps from files and embedded resources.
orb_add_fuzzer(fuzz_png_load fuzz_png_load.cpp platform_graphics)
