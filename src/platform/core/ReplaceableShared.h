#pragma once

// The one instance of a platform service: a `Standard` made on first use, unless a test has put
// another in its place.
template <typename Service, typename Standard = Service> class ReplaceableShared {
public:
    static Service& get()
    {
        static Standard standard;
        return installed ? *installed : standard;
    }
    // Null puts the standard instance back.
    static void replace(Service* service) { installed = service; }

private:
    static inline Service* installed = nullptr;
};
