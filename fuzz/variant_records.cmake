# Variant records and compounds: the values of program files and of the device-control library.
orb_add_fuzzer(fuzz_variant_records fuzz_variant_records.cpp orb_core)
