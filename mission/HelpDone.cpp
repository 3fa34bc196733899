// The marker's whole behaviour is in its header; this file gives the class a home in the
// mission library.
#include "HelpDone.h"
