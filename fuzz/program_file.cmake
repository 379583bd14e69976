# The program-file reader: the files users open come from anywhere.
orb_add_fuzzer(fuzz_program_file fuzz_program_file.cpp device_engine)
