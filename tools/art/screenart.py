# Frames of the menus, dialogs and level screens (placeholder while the board sheets settle).
def main_menu_frames(): return []
def sign_in_frames(): return []
def chapter_frames(): return []
def puzzle_pack_frames(): return []
def level_pack_frames(): return []
def loose_frames(): return []
