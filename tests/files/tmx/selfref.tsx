<?xml version="1.0" encoding="UTF-8"?>
<tileset firstgid="1" name="loop" tilewidth="32" tileheight="32">
 <tileset firstgid="1" source="selfref.tsx"/>
 <image source="tiles.png" width="64" height="32"/>
</tileset>
