// The part of mrdb --help about the batch run (UTF-8, lines of at most 80
// columns).
#pragma once

const char* batch_help_text();
