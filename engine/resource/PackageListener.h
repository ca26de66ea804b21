#pragma once
// Told when an added package's listing has been read or dropped. The base
// package is never announced.

class ResourcePackage;

class PackageListener {
public:
    virtual ~PackageListener() = default;
    virtual void OnPackageLoaded(ResourcePackage* package) = 0;
    virtual void OnPackageUnloaded(ResourcePackage* package) = 0;
};
