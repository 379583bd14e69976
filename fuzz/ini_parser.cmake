# The INI reader of the settings library stand-in.
orb_add_fuzzer(fuzz_ini_parser fuzz_ini_parser.cpp IniFileParser)
