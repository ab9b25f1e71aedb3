"""The game's levels: the pieces they are built from and the campaign's table."""
