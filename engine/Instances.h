#pragma once
// Every live object of a class that registers itself from its constructor
// and destructor, in creation order. Lookups asked every frame (the current
// event system, the main camera) read it instead of searching the scene.

#include <vector>

namespace engine {

template <class T>
class Instances {
public:
    static const std::vector<T*>& All() { return List(); }
    static void Add(T* object) { List().push_back(object); }
    static void Remove(T* object) { std::erase(List(), object); }

private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace engine
