/*
 * Instantiates the listed JSON templates here, the empty argument leaving out `extern`.
 */
#include "engine/util/JsonInstances.hpp"

BW_JSON_INSTANCES()
