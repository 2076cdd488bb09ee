// Absolute folders, in UTF-8 and without a closing slash, that also hold under Wine.
#pragma once

// Where the programs of tests/programs are built.
extern const char* const KESTIL_TEST_PROGRAMS_DIR;

// tests/data in this checkout.
extern const char* const KESTIL_TEST_DATA_DIR;
