# The string-table reader with its locale passes.
orb_add_fuzzer(fuzz_string_table_reader fuzz_string_table_reader.cpp orb_ui)
