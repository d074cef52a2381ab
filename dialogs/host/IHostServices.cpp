/*
 * Holds the destructor's out-of-line body, so other files only link to it.
 */
#include "IHostServices.h"

IHostServices::~IHostServices() = default;
