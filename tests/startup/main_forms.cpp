// The forms of main of main_forms.c, built as C++.
#include "main_forms.c"
