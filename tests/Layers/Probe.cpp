// Compiled with the include paths of one library and MORIVANE_PROBE_HEADER
// naming a header of another layer.
#include MORIVANE_PROBE_HEADER
