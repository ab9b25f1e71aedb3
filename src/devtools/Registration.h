#pragma once
// Registers the development aids' component types; idempotent.
void RegisterDevtoolsComponents();
