#include "encode/encoded.h"
