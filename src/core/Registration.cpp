/*
 * Adds InputSystem to the shared component registry under its class name.
 */
#include "core/Registration.h"

#include "core/InputSystem.h"
#include "engine/ComponentRegistry.h"

void RegisterCoreComponents() { ComponentRegistry::Instance().Register<InputSystem>("InputSystem"); }
