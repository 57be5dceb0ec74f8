#include "registration/Description.h"

namespace plivona {
namespace {

// The file name of a path, with either kind of separator.
std::string FileName(const std::string& path)
{
    std::string trimmed = path;
    while (trimmed.size() > 1 && (trimmed.back() == '/' || trimmed.back() == '\\'))
        trimmed.pop_back();
    const auto slash = trimmed.find_last_of("/\\");
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

} // namespace

std::string BindingDescription(const BindingSlot& slot, const std::string& target)
{
    switch (slot.action) {
    case Action::ChangeKeyboardLayout:
        return "Переключения раскладки клавиатуры";
    case Action::StartScreenSaver:
        return "Запустить хронитель экрана";
    case Action::ShutDownComputer:
        return "Выключить компьютор";
    case Action::MinimizeAllWindows:
        return "Свернуть все";
    case Action::ToggleCdDoor:
        return "Открыть--Закрыть CD";
    default:
        break;
    }
    const std::string index = std::to_string(slot.index);
    switch (slot.section) {
    case Section::Launch:
        return target.empty() ? "Запуск программ, индекс " + index : "Запустить " + FileName(target);
    case Section::Open:
        return target.empty() ? "Открытие папок и интернет страниц, индекс " + index
                              : "Открыть " + target;
    case Section::Info:
        return "Информация";
    case Section::Command:
        break;
    }
    return "Стандартные команды, индекс " + index;
}

} // namespace plivona
