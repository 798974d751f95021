// A source line number: wide enough for any file a file system can hold.
#pragma once

using line_number = long long;
