// The framework core's test helpers that this suite uses too, compiled here once.
#include "OrbFramework/Utilities/Storage/Support/TemporaryFolder.cpp"
