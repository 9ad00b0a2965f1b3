#include "tests/peers/clinic/clinic_double.h"
