<?xml version="1.0" encoding="UTF-8"?>
<tileset name="lost" tilewidth="32" tileheight="32">
 <image source="lost.png" width="64" height="32"/>
</tileset>
