# The skin reader: skin documents may come from a folder of loose files.
orb_add_fuzzer(fuzz_skin_reader fuzz_skin_reader.cpp orb_ui)
