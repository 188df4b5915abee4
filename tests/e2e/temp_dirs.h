#pragma once

#include <string>

// A new folder under /tmp, removed when the run ends unless a test failed; "" if none was made.
std::string MakeTempDir();
