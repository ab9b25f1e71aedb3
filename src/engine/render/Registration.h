#pragma once
// Registers the renderer-side component types (Camera, MeshFilter, MeshRenderer, PrimitiveShape,
// SkyBackground, BlobShadow, ParticleSystem) with the component registry.
void RegisterRenderComponents();
