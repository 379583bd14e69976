# The captured-data path of the MIDI transfer: system-exclusive chunks joined into messages, then the
# program dump check and cut.
orb_add_fuzzer(fuzz_midi_capture fuzz_midi_capture.cpp device_engine)
