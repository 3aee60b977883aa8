<?xml version="1.0" encoding="UTF-8"?>
<tileset name="mapside" tilewidth="32" tileheight="32">
 <image source="sets/tiles.png" width="64" height="32"/>
</tileset>
