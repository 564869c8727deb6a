/*
 * Defines the single scenario record that the rest of the program shares.
 */
#include "shell/scenario.h"

ScenarioClass CurrentScenario;
