#pragma once
// Registers the user-interface component types (Canvas, RectTransform, CanvasGroup, Image, Text,
// Button, InputField) with the component registry.
void RegisterUIComponents();
