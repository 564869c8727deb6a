/*
 * Defines the zero-filled scheme table and its two default selections.
 */
#include "ui/scheme.h"

ColorScheme ColorSchemes[SCHEME_COUNT] = {};
ColorScheme* GadgetScheme = &ColorSchemes[6];
ColorScheme* DefaultTextScheme = &ColorSchemes[2];
