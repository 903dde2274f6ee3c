// Template objects of the ad services, registered with the resources by name.
#pragma once

// "ZVBAdmobUtil": the object the dynamic singleton is spawned from.
void RegisterAdTemplates();
