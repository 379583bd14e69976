# The font file table's reader of TrueType and collection headers and "name" tables: font folders
# hold whatever anyone put there.
orb_add_fuzzer(fuzz_font_file_names fuzz_font_file_names.cpp orb_render)
