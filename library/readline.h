// The text-line helpers under every INI reader.
// Asks of its caller: nothing.
#pragma once

#include "library/straw.h"

// Removes leading and trailing white space (blank, tab, line feed, vertical
// tab, form feed, carriage return) in place; null is left alone.
void Trim_Text(char* text);

// Reads one line from the straw into the buffer: a line feed ends it,
// carriage returns are dropped, and at most size - 1 bytes are kept (the rest
// of a longer line is read and dropped). The line is terminated and trimmed;
// the result is its length. A last line without a line feed is returned like
// any other; the end flag is set by the call after it, which finds nothing.
// 0 for a null buffer or a size of 0.
int Read_Text_Line(StrawClass& straw, char* buffer, int size, bool& end);
